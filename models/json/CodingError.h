#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace qivra {

// A read that failed. `path` names where in the document ("shortcuts[3].name"),
// `reason` says what was wrong there; what() holds both.
class DecodingError : public std::runtime_error {
public:
    DecodingError(std::string path, std::string reason);

    const std::string& path() const { return path_; }
    const std::string& reason() const { return reason_; }

    // The same failure seen from the enclosing value: a key name, or an
    // array position written as "[3]".
    DecodingError within(std::string_view component) const;

private:
    std::string path_;
    std::string reason_;
};

// A value that JSON text cannot hold (a NaN or infinite number).
class EncodingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace qivra
