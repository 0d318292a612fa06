#include "editor/shell/Manual.h"

#include <QUrl>

#include "platform/files/AtomicFile.h"

namespace qivra::editor {

Manual::Manual(platform::Workspace& workspace, std::filesystem::path page,
               ShowInWindow showInWindow)
    : workspace_(workspace), page_(std::move(page)), showInWindow_(std::move(showInWindow)) {
    constexpr std::string_view opening = "<a name=\"";
    const std::string html = platform::readWholeFile(page_).value_or("");
    for (auto at = html.find(opening); at != std::string::npos; at = html.find(opening, at)) {
        at += opening.size();
        const auto end = html.find('"', at);
        if (end == std::string::npos) break;
        sections_.insert(html.substr(at, end - at));
    }
}

std::string Manual::address(std::string_view section) const {
    QUrl url = QUrl::fromLocalFile(QString::fromStdString(page_.string()));
    if (sections_.contains(section))
        url.setFragment(QString::fromUtf8(section.data(), qsizetype(section.size())));
    return url.toString(QUrl::FullyEncoded).toStdString();
}

void Manual::open(std::string_view section) const {
    const std::string at = address(section);
    if (!workspace_.openURL(at)) showInWindow_(at);
}

}  // namespace qivra::editor
