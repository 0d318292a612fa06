#include "coach/views/CoachViewValues.h"

#include <variant>

namespace tovira {
namespace {

QString qt(const std::string& text) {
    return QString::fromStdString(text);
}

QString styleName(CoachLesson::Style style) {
    switch (style) {
        case CoachLesson::Style::success:
            return QStringLiteral("success");
        case CoachLesson::Style::warning:
            return QStringLiteral("warning");
        case CoachLesson::Style::info:
            break;
    }
    return QStringLiteral("info");
}

QString styleName(CoachCard::Style style) {
    switch (style) {
        case CoachCard::Style::success:
            return QStringLiteral("success");
        case CoachCard::Style::warning:
            return QStringLiteral("warning");
        case CoachCard::Style::info:
            break;
    }
    return QStringLiteral("info");
}

QVariantMap lineValue(const CoachStyledText& text, int nestLevel, bool numbered) {
    QVariantMap value = styledValue(text);
    value.insert(QStringLiteral("nestLevel"), nestLevel);
    value.insert(QStringLiteral("numbered"), numbered);
    return value;
}

QVariantList verbatimList(const std::vector<std::string>& texts) {
    QVariantList list;
    for (const std::string& text : texts)
        list.append(styledValue(CoachInlineMarkdown::verbatim(text)));
    return list;
}

// A subtitle that is present but empty is not shown.
QVariant subtitleValue(const std::optional<std::string>& subtitle) {
    if (!subtitle || subtitle->empty()) return {};
    return styledValue(CoachInlineMarkdown::verbatim(*subtitle));
}

}  // namespace

QVariantMap styledValue(const CoachStyledText& text) {
    return {{QStringLiteral("rich"), qt(text.richText)},
            {QStringLiteral("plain"), qt(text.plainText)}};
}

QVariantMap replyValue(const CoachReplyLayout& layout) {
    QVariantList steps;
    for (const auto& step : layout.steps) {
        QVariantList lines;
        for (const auto& line : step.lines)
            lines.append(lineValue(line.text, line.nestLevel, line.isNumbered));
        steps.append(QVariantMap{{QStringLiteral("badge"), step.badge},
                                 {QStringLiteral("title"), styledValue(step.title)},
                                 {QStringLiteral("lines"), lines}});
    }
    QVariantList paragraphs;
    for (const auto& paragraph : layout.paragraphs)
        paragraphs.append(styledValue(paragraph));
    return {
        {QStringLiteral("intro"), layout.intro ? QVariant(styledValue(*layout.intro)) : QVariant()},
        {QStringLiteral("steps"), steps},
        {QStringLiteral("paragraphs"), paragraphs}};
}

QVariantMap lessonValue(const CoachLesson& lesson) {
    QVariantList blocks;
    int position = 0;
    for (const auto& block : lesson.blocks) {
        ++position;
        QVariantMap value{{QStringLiteral("badge"), position}};
        if (const auto* group = std::get_if<CoachLesson::StepGroup>(&block.content)) {
            QVariantList lines;
            for (const CoachDetailLine& line : nestedLines(group->lines))
                lines.append(lineValue(CoachInlineMarkdown::convert(line.text), line.nestLevel,
                                       line.isNumbered));
            value.insert(QStringLiteral("kind"), QStringLiteral("steps"));
            value.insert(QStringLiteral("title"),
                         styledValue(CoachInlineMarkdown::verbatim(group->title)));
            value.insert(QStringLiteral("lines"), lines);
        } else if (const auto* callout = std::get_if<CoachLesson::Callout>(&block.content)) {
            static const char* const tones[] = {"tip", "warning", "verification"};
            value.insert(QStringLiteral("kind"), QStringLiteral("callout"));
            value.insert(QStringLiteral("tone"),
                         QLatin1String(tones[static_cast<int>(callout->tone)]));
            value.insert(QStringLiteral("title"),
                         styledValue(CoachInlineMarkdown::verbatim(callout->title)));
            value.insert(QStringLiteral("body"),
                         styledValue(CoachInlineMarkdown::convert(callout->body)));
        } else {
            value.insert(QStringLiteral("kind"), QStringLiteral("text"));
            value.insert(
                QStringLiteral("body"),
                styledValue(CoachInlineMarkdown::convert(std::get<std::string>(block.content))));
        }
        blocks.append(value);
    }
    return {{QStringLiteral("style"), styleName(lesson.style)},
            {QStringLiteral("title"), styledValue(CoachInlineMarkdown::verbatim(lesson.title))},
            {QStringLiteral("subtitle"), subtitleValue(lesson.subtitle)},
            {QStringLiteral("blocks"), blocks},
            {QStringLiteral("suggestions"), verbatimList(lesson.suggestions)},
            {QStringLiteral("hasPoster"), lesson.canvasPoster.has_value()}};
}

QVariantMap cardValue(const CoachCard& card) {
    QVariantList sections;
    for (const auto& section : card.sections)
        sections.append(QVariantMap{
            {QStringLiteral("title"), styledValue(CoachInlineMarkdown::verbatim(section.title))},
            {QStringLiteral("items"), verbatimList(section.items)}});
    return {{QStringLiteral("style"), styleName(card.style)},
            {QStringLiteral("title"), styledValue(CoachInlineMarkdown::verbatim(card.title))},
            {QStringLiteral("subtitle"), subtitleValue(card.subtitle)},
            {QStringLiteral("sections"), sections},
            {QStringLiteral("suggestions"), verbatimList(card.suggestions)}};
}

}  // namespace tovira
