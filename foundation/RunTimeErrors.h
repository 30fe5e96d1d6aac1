#pragma once
// The run-time errors that end an operation and reach the caller's error display: a failed file
// operation and a text that is no number.
#include <stdexcept>
#include <string>

namespace velix {

class EInOutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace velix
