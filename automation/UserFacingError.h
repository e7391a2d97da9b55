#pragma once

#include <stdexcept>
#include <string>

namespace dorvane {

// A failure whose message is already written for the user: Chinese,
// naming the field, file or row it concerns. It is shown as it is.
class UserFacingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace dorvane
