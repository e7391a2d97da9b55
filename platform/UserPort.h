#pragma once

// What an operation may ask of the user interface. The shell implements it
// with windows; tests and the batch tools implement it headless.

#include <string>

namespace dorvane {

class UserPort {
public:
    virtual ~UserPort() = default;
    // A modal message box with an OK button only; returns when closed.
    // An empty title means the program's default title.
    virtual void ShowMessage(const std::string& text, const std::string& title = {}) = 0;
    // A failure: the user's text in the box, the technical detail for the
    // log and the box's details button. By default only the text is shown.
    virtual void ShowFailure(const std::string& text, const std::string& details) { ShowMessage(text); }
    virtual void HideMainWindow() = 0;
    virtual void ShowMainWindow() = 0;
    // Whether the single-table window is showing.
    virtual bool SingleTableWindowShowing() const = 0;
};

// A port that shows nothing: for runs without a user to answer, such as
// benchmarks and fuzzing.
class SilentPort : public UserPort {
public:
    void ShowMessage(const std::string&, const std::string&) override {}
    void HideMainWindow() override {}
    void ShowMainWindow() override {}
    bool SingleTableWindowShowing() const override { return false; }
};

}  // namespace dorvane
