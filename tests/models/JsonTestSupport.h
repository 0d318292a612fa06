#pragma once

#include <gtest/gtest.h>

#include <concepts>
#include <fstream>
#include <sstream>
#include <string>

#include "models/json/Coding.h"
#include "models/json/FieldReader.h"
#include "tests/support/TestTree.h"

namespace qivra::testing {

// The text of a file in the models' fixtures.
inline std::string modelsFixture(const std::string& name) {
    std::ifstream file(inSourceTree(QIVRA_MODELS_FIXTURES) / name);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// `text` read straight from the text, as a document's load reads it.
template <class T>
T readStreamed(const std::string& text) {
    coding::JsonReader reader(text);
    T value{};
    coding::read(reader, value);
    reader.finish();
    return value;
}

// Read from the tree; reading straight from the text must give the same.
template <class T>
T readJson(const std::string& text) {
    T value = coding::decodeValue<T>(Json::parse(text));
    if constexpr (std::equality_comparable<T>) {
        EXPECT_TRUE(readStreamed<T>(text) == value) << "read from the text differs: " << text;
    }
    return value;
}

// The message of a failed read, or "read succeeded"; reading straight from
// the text must fail with the same message.
template <class T>
std::string readFailure(const std::string& text) {
    std::string message = "read succeeded";
    try {
        readJson<T>(text);
    } catch (const DecodingError& error) {
        message = error.what();
    }
    std::string streamed = "read succeeded";
    try {
        readStreamed<T>(text);
    } catch (const DecodingError& error) {
        streamed = error.what();
    }
    EXPECT_EQ(streamed, message) << "read from the text: " << text;
    return message;
}

// Read, then written again.
template <class T>
Json rewritten(const std::string& text) {
    return coding::encode(readJson<T>(text));
}

}  // namespace qivra::testing
