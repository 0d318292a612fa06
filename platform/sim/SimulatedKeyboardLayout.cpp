#include "platform/sim/SimulatedKeyboardLayout.h"

namespace qivra::platform {

SimulatedKeyboardLayout::KeyTable SimulatedKeyboardLayout::usAnsi() {
    // Code 10 is the ISO section key, which an ANSI keyboard lacks.
    return {
        {0, "a"},     {1, "s"},   {2, "d"},     {3, "f"},  {4, "h"},  {5, "g"},   {6, "z"},
        {7, "x"},     {8, "c"},   {9, "v"},     {11, "b"}, {12, "q"}, {13, "w"},  {14, "e"},
        {15, "r"},    {16, "y"},  {17, "t"},    {18, "1"}, {19, "2"}, {20, "3"},  {21, "4"},
        {22, "6"},    {23, "5"},  {24, "="},    {25, "9"}, {26, "7"}, {27, "-"},  {28, "8"},
        {29, "0"},    {30, "]"},  {31, "o"},    {32, "u"}, {33, "["}, {34, "i"},  {35, "p"},
        {36, "\r"},   {37, "l"},  {38, "j"},    {39, "'"}, {40, "k"}, {41, ";"},  {42, "\\"},
        {43, ","},    {44, "/"},  {45, "n"},    {46, "m"}, {47, "."}, {48, "\t"}, {49, " "},
        {50, "`"},    {51, "\b"}, {53, "\x1b"}, {65, "."}, {67, "*"}, {69, "+"},  {75, "/"},
        {76, "\x03"}, {78, "-"},  {81, "="},    {82, "0"}, {83, "1"}, {84, "2"},  {85, "3"},
        {86, "4"},    {87, "5"},  {88, "6"},    {89, "7"}, {91, "8"}, {92, "9"},
    };
}

SimulatedKeyboardLayout::SimulatedKeyboardLayout()
    : layouts_{{usLayoutID, usAnsi()}}, current_(usLayoutID) {}

void SimulatedKeyboardLayout::install(const std::string& id, KeyTable keys) {
    std::lock_guard lock(mutex_);
    layouts_[id] = std::move(keys);
}

void SimulatedKeyboardLayout::select(std::optional<std::string> id) {
    std::lock_guard lock(mutex_);
    current_ = std::move(id);
}

SeamStatus SimulatedKeyboardLayout::status() const {
    return {true, true, ""};
}

std::optional<std::string> SimulatedKeyboardLayout::currentLayoutID() const {
    std::lock_guard lock(mutex_);
    return current_;
}

std::optional<std::string> SimulatedKeyboardLayout::characterFor(
    std::uint16_t keyCode, const std::optional<std::string>& inputSourceID) const {
    std::lock_guard lock(mutex_);
    const auto& id = inputSourceID ? inputSourceID : current_;
    if (!id) return std::nullopt;
    const auto layout = layouts_.find(*id);
    if (layout == layouts_.end()) return std::nullopt;
    const auto key = layout->second.find(keyCode);
    if (key == layout->second.end() || key->second.empty()) return std::nullopt;
    return key->second;
}

}  // namespace qivra::platform
