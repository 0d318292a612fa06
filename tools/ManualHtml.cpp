// qivra-manual-html MANUAL.md OUT.html: the manual as one HTML page, made at
// build time. Each heading carries the anchor GitHub gives it ("## 7.
// Contexts" is #7-contexts), so help entries can open a section, and a list
// of the chapters leads the page.
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <cstdio>

namespace {

QString anchorOf(const QString& heading) {
    QString anchor;
    for (const QChar c : heading.toLower())
        if (c.isLetterOrNumber() || c == '-' || c == '_')
            anchor += c;
        else if (c == ' ')
            anchor += '-';
    return anchor;
}

// The chapters ("## " headings) as a Markdown list of links, after the title.
QString withContents(const QString& markdown) {
    static const QRegularExpression chapter("^## (.+)$", QRegularExpression::MultilineOption);
    QString contents = "\n**Contents**\n\n";
    for (auto match = chapter.globalMatch(markdown); match.hasNext();) {
        const QString title = match.next().captured(1).trimmed();
        contents += "- [" + title + "](#" + anchorOf(title) + ")\n";
    }
    const auto titleEnd = markdown.indexOf('\n');
    return markdown.left(titleEnd + 1) + contents + markdown.mid(titleEnd + 1);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: qivra-manual-html MANUAL.md OUT.html\n");
        return 2;
    }
    QFile in(QString::fromLocal8Bit(argv[1]));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "qivra-manual-html: cannot read %s\n", argv[1]);
        return 1;
    }
    QTextDocument document;
    document.setDefaultFont(QFont(QStringLiteral("Sans Serif"), 11));
    document.setMarkdown(withContents(QString::fromUtf8(in.readAll())));
    document.setMetaInformation(QTextDocument::DocumentTitle, "Qivra Pro Manual");
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() == 0) continue;
        QTextCursor cursor(block);
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        QTextCharFormat format;
        format.setAnchor(true);
        format.setAnchorNames({anchorOf(block.text())});
        cursor.mergeCharFormat(format);
    }
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        out.write(document.toHtml().toUtf8()) < 0 || !out.flush()) {
        std::fprintf(stderr, "qivra-manual-html: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
