#include "platform/qt/XbelRecentDocuments.h"

#include <QUrl>
#include <QXmlStreamReader>
#include <algorithm>

#include "platform/files/BoundedRead.h"

namespace qivra::platform {

namespace {

struct Bookmark {
    RecentDocument document;
    QString stamp;  // the later of "modified" and "visited" (ISO 8601)
};

}  // namespace

std::vector<RecentDocument> XbelRecentDocuments::recentDocuments() const {
    const BoundedRead read = readFileUpTo(file_, maxBytes);
    if (!read.ok()) return {};
    return parse(read.bytes);
}

std::vector<RecentDocument> XbelRecentDocuments::parse(const std::string& text) {
    QXmlStreamReader reader(QByteArray::fromRawData(text.data(), static_cast<int>(text.size())));
    std::vector<Bookmark> bookmarks;
    int depth = 0;
    int bookmarkDepth = -1;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
            case QXmlStreamReader::DTD:
                return {};
            case QXmlStreamReader::EntityReference:
                return {};
            case QXmlStreamReader::StartElement: {
                ++depth;
                if (reader.name() == u"bookmark" && bookmarkDepth < 0) {
                    const auto attributes = reader.attributes();
                    const QUrl url(attributes.value(QLatin1String("href")).toString(),
                                   QUrl::StrictMode);
                    if (!url.isValid() || url.scheme() != u"file" || !url.host().isEmpty()) break;
                    const QString path = url.toLocalFile();
                    if (!path.startsWith(u'/')) break;
                    QString stamp = attributes.value(QLatin1String("modified")).toString();
                    stamp = std::max(stamp, attributes.value(QLatin1String("visited")).toString());
                    bookmarks.push_back({{path.toStdString(), {}}, stamp});
                    bookmarkDepth = depth;
                } else if (reader.name() == u"title" && bookmarkDepth == depth - 1) {
                    bookmarks.back().document.name =
                        reader.readElementText(QXmlStreamReader::SkipChildElements)
                            .trimmed()
                            .toStdString();
                    --depth;
                }
                break;
            }
            case QXmlStreamReader::EndElement:
                if (depth == bookmarkDepth) bookmarkDepth = -1;
                --depth;
                break;
            default:
                break;
        }
    }
    if (reader.hasError()) return {};
    std::stable_sort(bookmarks.begin(), bookmarks.end(),
                     [](const Bookmark& a, const Bookmark& b) { return a.stamp > b.stamp; });
    std::vector<RecentDocument> documents;
    documents.reserve(bookmarks.size());
    for (Bookmark& bookmark : bookmarks)
        documents.push_back(std::move(bookmark.document));
    return documents;
}

}  // namespace qivra::platform
