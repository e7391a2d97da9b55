#pragma once

#include <stdexcept>
#include <string>

namespace dorvane {

// A call on the Word or Excel object model that the application refuses.
// The message names the member that failed and why, e.g.
// "Rows.Item: cannot access individual rows in this collection because the
// table has vertically merged cells"; it is the technical detail for a log.
// Beside it a call that a user can run into carries the text the user
// reads: Chinese, naming the file, table, row, cell or field concerned
// (built by the helpers of automation/UserTexts.h). Without one, the user
// reads a text chosen by the member (automation/FailureMessages.h).
class AutomationError : public std::runtime_error {
public:
    AutomationError(std::string member, std::string reason, std::string userMessage = {})
        : std::runtime_error(member + ": " + reason),
          member_(std::move(member)),
          reason_(std::move(reason)),
          userMessage_(std::move(userMessage)) {}

    const std::string& Member() const { return member_; }
    const std::string& Reason() const { return reason_; }
    // Empty when the throw site left the text to the member.
    const std::string& UserMessage() const { return userMessage_; }

private:
    std::string member_;
    std::string reason_;
    std::string userMessage_;
};

}  // namespace dorvane
