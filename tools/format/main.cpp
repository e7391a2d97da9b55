// dorvane-format: the table formatter over .docx files, without windows.

#include <iostream>

#include "automation/FailureMessages.h"
#include "platform/Translation.h"
#include "tools/format/BatchRun.h"
#include "tools/format/FormatArguments.h"
#include "tools/format/NamedOptions.h"

// Parse errors end with status 2 and a hint. help, version and listOptions are checked in that
// order before any document is touched, so when several are set the first one wins. Otherwise
// RunBatch's return value is the exit status, and any exception escaping it ends with status 1.
int main(int argc, char** argv) {
    using namespace dorvane::tools;
    using dorvane::platform::Tr;
    dorvane::platform::InitialiseTranslation();
    FormatArguments arguments;
    try {
        arguments = ParseFormatArguments(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const UsageError& e) {
        std::cerr << "dorvane-format: " << e.what() << '\n'
                  << Tr("Try \"dorvane-format --help\" for the options.") << '\n';
        return 2;
    }
    if (arguments.help) {
        std::cout << FormatUsage();
        return 0;
    }
    if (arguments.version) {
        // DORVANE_VERSION is joined to the neighbouring literals at compile time, so it must
        // expand to a string literal.
        std::cout << "dorvane-format (Dorvane) " DORVANE_VERSION "\n";
        return 0;
    }
    if (arguments.listOptions) {
        std::cout << ListNamedOptions();
        return 0;
    }
    try {
        return RunBatch(arguments, std::cout, std::cerr);
    } catch (const std::exception& e) {
        std::cerr << "dorvane-format: " << dorvane::FailureInMessageLanguage(e) << '\n';
        return 1;
    }
}
