/*
 * Carries out the shared test helpers: finding the corpus, unique temporary folders, the locale
 * variables the tools run under, and shell quoting. Corpus lookups return nothing instead of
 * throwing, so the caller decides whether to skip.
 */
#include "tests/common/TestSupport.h"

#include <atomic>
#include <clocale>
#include <cstdlib>
#include <random>

namespace dorvane::testing {

std::optional<std::filesystem::path> CorpusDir() {
    std::filesystem::path dir;
    // A set but empty DORVANE_CORPUS counts as unset.
    if (const char* env = std::getenv("DORVANE_CORPUS"); env && *env)
        dir = env;
    else
        dir = DORVANE_CORPUS_DIR;
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return std::nullopt;
    return std::filesystem::weakly_canonical(dir, ec);
}

std::optional<std::filesystem::path> CorpusFile(const std::string& relative) {
    auto dir = CorpusDir();
    if (!dir) return std::nullopt;
    auto file = *dir / relative;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    return file;
}

TempDir::TempDir() {
    static std::atomic<unsigned> counter{0};
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    for (;;) {
        // A random number plus a process-wide counter makes names unlikely to clash; when
        // create_directory returns false because the name exists, the loop tries another.
        auto candidate = base / ("dorvane-test-" + std::to_string(rd()) + "-" +
                                 std::to_string(counter++));
        if (std::filesystem::create_directory(candidate)) {
            path_ = candidate;
            return;
        }
    }
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload keeps the destructor from throwing when the folder cannot be
    // removed.
    std::filesystem::remove_all(path_, ec);
}

namespace {

// The locale each language is asked in; LANGUAGE, which would take
// precedence over it, is emptied.
const char* LocaleOf(ToolLanguage language) {
    return language == ToolLanguage::Chinese ? "zh_CN.UTF-8" : "C.UTF-8";
}

}  // namespace

std::string LanguageAssignments(ToolLanguage language) {
    return std::string("LC_ALL=") + LocaleOf(language) + " LANGUAGE= ";
}

void UseLanguage(ToolLanguage language) {
    ::setenv("LC_ALL", LocaleOf(language), 1);
    ::unsetenv("LANGUAGE");
}

bool ChineseMessagesAvailable() {
    // The current locale name is copied first, because a later setlocale call may overwrite the
    // string the first call returned.
    const std::string current = std::setlocale(LC_MESSAGES, nullptr);
    bool available = false;
    for (const char* name : {"zh_CN.UTF-8", "C.UTF-8"})
        if (!available && std::setlocale(LC_MESSAGES, name)) available = true;
    // The earlier locale is put back, so the probe leaves the process as it found it.
    std::setlocale(LC_MESSAGES, current.c_str());
    return available;
}

std::string ShellQuote(const std::string& text) {
    std::string quoted = "'";
    // Each single quote closes the quoting, adds an escaped quote and reopens it: it's becomes
    // 'it'\''s'.
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace dorvane::testing
