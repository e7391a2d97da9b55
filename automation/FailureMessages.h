#pragma once

// What a user reads about a failure, and the technical detail kept for the
// log and the message box's details button. The one place that turns an
// exception into words for the user.

#include <exception>
#include <string>

namespace dorvane {

// Chinese, naming what the failure concerns: the text a throw site gave
// (AutomationError, UserFacingError); otherwise a text chosen by the
// refused member (the table, the cell, the workbook...) or by the kind of
// failure. Never the technical message.
std::string UserMessageOf(const std::exception& failure);

// The technical message (what()), for the log and the details button.
std::string DetailsOf(const std::exception& failure);

// The failure in the language of the batch tools' messages: the user's
// Chinese text when they speak Chinese, else the technical message, which
// is English.
std::string FailureInMessageLanguage(const std::exception& failure);

// The same for a failure that is not a std::exception.
std::string UnknownFailureMessage();

}  // namespace dorvane
