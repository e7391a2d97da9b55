/*
 * Turns the format tool's command line into FormatArguments and checks it. ParseFormatArguments
 * walks the arguments from left to right, looking each dash name up as an operation flag, then as
 * a named formatting option, then as a general option. Formatting settings thus apply in the order
 * given over the opening values, and anything not starting with a dash is an input. After the walk
 * it adds the default --tables operation, validates the settings, expands folders into their .docx
 * files and checks the inputs against the outputs. Every mistake throws UsageError; FormatUsage
 * builds the help from the same three tables.
 */
#include "tools/format/FormatArguments.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <map>
#include <sstream>
#include <thread>

#include "formatting/FieldDescriptions.h"
#include "platform/TextNumber.h"
#include "platform/Translation.h"
#include "schemes/LoadScheme.h"
#include "tools/format/CleanupOptions.h"
#include "tools/format/DocumentOperations.h"
#include "tools/format/NamedOptions.h"

namespace dorvane::tools {
namespace {

using formatting::FormatSettings;
using platform::Tr;
using platform::TrNoop;

// Splits at the first '=', so the value may itself contain '='; e.g. --set Combo8=0.60 sets Combo8
// to "0.60".
void ApplySet(FormatArguments& a, const std::string& value) {
    auto eq = value.find('=');
    if (eq == std::string::npos)
        throw UsageError(Tr("--set takes NAME=VALUE, not \"{1}\"", {value}));
    std::string name = value.substr(0, eq);
    if (!FormatSettings::IsField(name))
        throw UsageError(Tr("--set: unknown option field \"{1}\" (fields are Combo1..Combo20, "
                            "Check2..Check6, LineStyle1..LineWidth3)",
                            {name}));
    // Setting errors are rethrown as usage errors with a --set prefix.
    try {
        a.settings.Set(name, value.substr(eq + 1));
    } catch (const formatting::SettingError& e) {
        throw UsageError(std::string("--set: ") + e.what());
    }
}

// Loads a scheme workbook as the main window's load button does; options
// after it on the command line override what it set.
void ApplyScheme(FormatArguments& a, const std::string& value) {
    if (value.empty()) throw UsageError(Tr("--scheme takes a path"));
    try {
        // Loads into the settings built so far, so the fields the scheme sets replace those of
        // earlier options, and options after it win.
        schemes::LoadSchemeFile(value, a.settings);
    } catch (const std::exception& e) {
        throw UsageError(std::string("--scheme: ") + e.what());
    }
}

void ApplyJobs(FormatArguments& a, const std::string& value) {
    int n = 0;
    // from_chars must consume the whole text and give at least 1. E.g. "3x", "0" and "" are
    // refused, and a number too large for int fails through ec.
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
    if (value.empty() || ec != std::errc() || end != value.data() + value.size() || n < 1)
        throw UsageError(Tr("--jobs takes a number of processes from 1, not \"{1}\"", {value}));
    a.jobs = n;
}

void ApplyTable(FormatArguments& a, const std::string& value) {
    int n = 0;
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
    if (value.empty() || ec != std::errc() || end != value.data() + value.size() || n < 1)
        throw UsageError(Tr("--table takes a table number from 1, not \"{1}\"", {value}));
    a.table = n;
}

// Refuses a second -o, --out-dir or --report, and an empty path.
void SetOnce(std::optional<std::string>& slot, std::string_view option, const std::string& value) {
    if (slot) throw UsageError(Tr("{1} is given twice", {option}));
    if (value.empty()) throw UsageError(Tr("{1} takes a path", {option}));
    slot = value;
}

bool IsLineStyleCode(const std::string& text) {
    int code = -1;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), code);
    // Line style codes are 0 to 24 in plain digits. The last check refuses text such as "-0",
    // which from_chars reads as 0.
    return !text.empty() && ec == std::errc() && end == text.data() + text.size() && code >= 0 &&
           code <= 24 && text.find_first_not_of("0123456789") == std::string::npos;
}

bool IsLineWidthCode(const std::string& text) {
    // Widths are matched as exact text, so "08" or "2.0" is refused.
    for (const char* code : {"2", "4", "6", "8", "12", "18", "24"})
        if (text == code) return true;
    return false;
}

// Splits "--name=value" into its two halves.
std::pair<std::string, std::optional<std::string>> SplitOption(const std::string& arg) {
    auto eq = arg.find('=');
    // Without '=' the value comes from the next argument; "--x=" gives an empty value, not none.
    if (eq == std::string::npos) return {arg, std::nullopt};
    return {arg.substr(0, eq), arg.substr(eq + 1)};
}

const CommandLineOption* FindOption(std::string_view name) {
    for (const auto& option : CommandLineOptions())
        if (option.name == name) return &option;
    return nullptr;
}

// Applies a named option, taking its value from "--name=value" or from the
// next argument.
void ApplyNamedOption(FormatArguments& a, const NamedOption& option,
                      const std::optional<std::string>& inlineValue,
                      const std::vector<std::string>& args, std::size_t& i) {
    // A switch refuses an inline value; an option that takes a value uses the inline one or else
    // the next argument.
    if (!option.takesValue) {
        if (inlineValue)
            throw UsageError(Tr("{1} ({2}) takes no value", {option.name, option.label}));
        option.apply(a.settings, {});
        return;
    }
    if (inlineValue) return option.apply(a.settings, *inlineValue);
    if (i + 1 >= args.size())
        throw UsageError(Tr("{1} ({2}) needs a value; the accepted values: {3}",
                            {option.name, option.label, option.values}));
    // ++i makes the caller's loop skip the argument consumed as the value.
    option.apply(a.settings, args[++i]);
}

bool IsDocxName(const std::filesystem::path& file) {
    std::string ext = file.extension().string();
    // The extension is lowercased so that ".DOCX" also counts.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Word's lock files "~$name.docx" stand beside open documents.
    return ext == ".docx" && !file.filename().string().starts_with("~$");
}

// The .docx files of a folder (and of its subfolders when recursive), in
// name order, each with its path inside the folder.
void ListFolder(const std::string& folder, bool recursive, std::vector<InputDocument>& documents) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    std::error_code ec;
    auto add = [&](const fs::directory_entry& entry) {
        // Only regular files are taken; if is_regular_file fails it sets ec, and that ends the
        // walk.
        if (entry.is_regular_file(ec) && IsDocxName(entry.path())) files.push_back(entry.path());
    };
    if (recursive) {
        for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
            add(*it);
    } else {
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) add(*it);
    }
    // Any error, whether opening the folder or stepping through it, ends the listing with a usage
    // error, and the files found so far are dropped.
    if (ec)
        throw UsageError(Tr("cannot list the files of the folder {1}: {2}", {folder, ec.message()}));
    // Sorting by full path gives a stable order, e.g. a.docx before b/c.docx.
    std::sort(files.begin(), files.end());
    for (const auto& file : files)
        documents.push_back({file.string(), file.lexically_relative(folder).string()});
}

void ListDocuments(FormatArguments& a) {
    a.documents.clear();
    bool folder = false;
    for (const auto& input : a.inputs) {
        std::error_code ec;
        // A path that is not a directory, including one that does not exist, is taken as a
        // document; it fails later, when Word opens it.
        if (std::filesystem::is_directory(input, ec)) {
            folder = true;
            ListFolder(input, a.recursive, a.documents);
        } else {
            // A single file keeps only its file name, so --out-dir writes it flat.
            a.documents.push_back({input, std::filesystem::path(input).filename().string()});
        }
    }
    // -o with a folder is refused even when the folder holds a single document.
    if (folder && a.output)
        throw UsageError(Tr("-o takes one input document; use --out-dir for a folder"));
}

void CheckInputsAndOutputs(const FormatArguments& a) {
    if (a.inputs.empty()) throw UsageError(Tr("no input document given"));
    if (a.output && a.outputDir) throw UsageError(Tr("give either -o or --out-dir, not both"));
    if (!a.output && !a.outputDir && !a.dryRun)
        throw UsageError(Tr("no output given: use -o OUTPUT.docx or --out-dir DIR"));
    if (a.output && a.inputs.size() > 1)
        throw UsageError(Tr("-o takes one input document; use --out-dir for several"));
    if (a.outputDir) {
        // Two inputs with the same relative path would overwrite each other in --out-dir, e.g.
        // x/a.docx and y/a.docx given as files; the first such pair is named.
        std::map<std::string, std::string> byName;
        for (const auto& document : a.documents) {
            auto [it, fresh] = byName.emplace(document.relative, document.path);
            if (!fresh)
                throw UsageError(Tr("\"{1}\" and \"{2}\" would both be written to {3} in --out-dir",
                                    {it->second, document.path, document.relative}));
        }
    }
}

void CheckOperations(const FormatArguments& a) {
    // --table without --tables is a usage error. With no operation named it passes, because
    // --tables was added before this check runs.
    if (!a.table) return;
    for (const DocumentOperation* op : a.operations)
        if (op->flag == "--tables") return;
    throw UsageError(Tr("--table applies to the table run, which is not named"));
}

}  // namespace

int FormatArguments::JobCount() const {
    if (jobs) return *jobs;
    // Without --jobs, one job per hardware thread, and at least 1 because hardware_concurrency may
    // report 0.
    return std::max(1u, std::thread::hardware_concurrency());
}

const std::vector<CommandLineOption>& CommandLineOptions() {
    // Each apply gets the value the parser found; options with no value name get an empty one.
    static const std::vector<CommandLineOption> options = {
        {"--set", "NAME=VALUE",
         TrNoop("set one option field by the name schemes use, e.g. --set Combo8=0.60 "
                "(Combo1..Combo20, Check2..Check6 as 0 or 1, LineStyle1..LineWidth3 as Word "
                "codes); takes any text the window would let one type"),
         ApplySet},
        {"--scheme", "FILE",
         TrNoop("load the options from the scheme workbook FILE, as the main window's load "
                "button loads d:\\paibanfangan.xls (the line pictures it records set the line "
                "fields); a later --set overrides it"),
         ApplyScheme},
        {"--recursive", "",
         TrNoop("with a folder as input, take the .docx files of its subfolders too, written "
                "under the same subfolders of --out-dir"),
         [](FormatArguments& a, const std::string&) { a.recursive = true; }},
        {"--jobs", "N",
         TrNoop("process N documents at a time, each in a process of its own (default: the "
                "number of cores); the outputs are those of one at a time"),
         ApplyJobs},
        {"--table", "N", TrNoop("format only table N, as if it were selected whole"), ApplyTable},
        {"-o", "OUTPUT.docx", TrNoop("write the one input document to OUTPUT.docx"),
         [](FormatArguments& a, const std::string& v) { SetOnce(a.output, "-o", v); }},
        {"--out-dir", "DIR", TrNoop("write each input document under its own name into DIR"),
         [](FormatArguments& a, const std::string& v) { SetOnce(a.outputDir, "--out-dir", v); }},
        {"--report", "FILE",
         TrNoop("write a record of the run to FILE, one row per document: input, output, "
                "status, the counts of each operation and the message of a failure (CSV, or "
                "JSON when FILE ends in .json)"),
         [](FormatArguments& a, const std::string& v) { SetOnce(a.report, "--report", v); }},
        {"--dry-run", "",
         TrNoop("read every document and run every operation in memory, but write no "
                "document (only the --report); -o and --out-dir may then be left out"),
         [](FormatArguments& a, const std::string&) { a.dryRun = true; }},
        {"--list-options", "",
         TrNoop("list every named option with the window's label, the accepted values and "
                "the opening value"),
         [](FormatArguments& a, const std::string&) { a.listOptions = true; }},
        {"--help", "", TrNoop("show this help"),
         [](FormatArguments& a, const std::string&) { a.help = true; }},
        {"--version", "", TrNoop("show the program's version"),
         [](FormatArguments& a, const std::string&) { a.version = true; }},
    };
    return options;
}

void ValidateSettings(const FormatSettings& s) {
    // Combo8, Combo1 and Combo5 must each hold the unchanged marker or a number ParseSingle reads.
    for (std::string_view name : {"Combo8", "Combo1", "Combo5"}) {
        std::string text = *s.Get(name);
        if (text != formatting::kUnchanged && !platform::ParseSingle(text))
            throw UsageError(Tr("{1} ({2}) must be 不变 or a number, not \"{3}\"",
                                {name, formatting::FindFieldDescription(name)->label, text}));
    }
    for (int group = 1; group <= 3; ++group) {
        const std::string& style = s.LineStyle(group);
        const std::string& width = s.LineWidth(group);
        // Only group 2 may have no line, shown by an empty style; its width is still checked.
        bool noLine = group == 2 && style.empty();
        const std::string number = std::to_string(group);
        if (!noLine && !IsLineStyleCode(style))
            throw UsageError(group == 2 ? Tr("LineStyle{1} must be a Word line style code or empty, "
                                             "not \"{2}\"",
                                             {number, style})
                                        : Tr("LineStyle{1} must be a Word line style code, not \"{2}\"",
                                             {number, style}));
        if (!IsLineWidthCode(width))
            throw UsageError(Tr("LineWidth{1} must be one of 2, 4, 6, 8, 12, 18, 24, not \"{2}\"",
                                {number, width}));
    }
}

FormatArguments ParseFormatArguments(const std::vector<std::string>& args) {
    FormatArguments a;
    bool onlyInputs = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" and empty arguments are inputs, as is everything after "--".
        if (onlyInputs || arg.empty() || arg[0] != '-' || arg == "-") {
            a.inputs.push_back(arg);
            continue;
        }
        if (arg == "--") {
            onlyInputs = true;
            continue;
        }
        auto [name, inlineValue] = SplitOption(arg);
        if (name == "-h") name = "--help";
        // Operation flags are looked up first, then named formatting options, then general
        // options, so a name found in an earlier table shadows the same name in a later one.
        if (const DocumentOperation* op = FindDocumentOperation(name)) {
            if (inlineValue) throw UsageError(Tr("{1} takes no value", {name}));
            a.operations.push_back(op);
            continue;
        }
        if (const NamedOption* named = FindNamedOption(name)) {
            ApplyNamedOption(a, *named, inlineValue, args, i);
            continue;
        }
        const CommandLineOption* option = FindOption(name);
        if (!option) throw UsageError(Tr("unknown option \"{1}\"", {arg}));
        // value stays empty for options that take none.
        std::string value;
        if (option->valueName.empty()) {
            if (inlineValue) throw UsageError(Tr("{1} takes no value", {name}));
        } else if (inlineValue) {
            value = *inlineValue;
        } else if (i + 1 < args.size()) {
            value = args[++i];
        } else {
            throw UsageError(Tr("{1} needs a value: {2}", {name, option->valueName}));
        }
        option->apply(a, value);
    }
    // Help, version and the option listing skip every check, so they work with no inputs.
    if (a.help || a.version || a.listOptions) return a;
    if (a.operations.empty()) a.operations.push_back(FindDocumentOperation("--tables"));
    // The checks run only after the whole line is read, so they see the final settings after every
    // --set and --scheme.
    ValidateSettings(a.settings);
    ValidateCleanupArguments(a);
    CheckOperations(a);
    // Folders are listed before the output checks so that duplicate relative names can be found.
    ListDocuments(a);
    CheckInputsAndOutputs(a);
    return a;
}

std::string FormatUsage() {
    std::ostringstream out;
    out << Tr("Usage: dorvane-format [OPTION]... INPUT.docx|FOLDER... (-o OUTPUT.docx | --out-dir DIR)\n"
              "Formats the tables of Word documents with the table formatter's options,\n"
              "which start at the main window's opening values.\n")
        << '\n'
        << Tr("Operations, run in the order given (--tables alone when none is named):") << '\n';
    // Operation and general option help is translated from its English text; named options print
    // their label as stored.
    for (const auto& op : DocumentOperations())
        out << "  " << op.flag << "\n      " << Tr(op.help) << '\n';
    out << '\n'
        << Tr("Formatting options, applied in the order given over the opening values\n"
              "(--list-options shows each with its accepted and opening values):")
        << '\n';
    for (const auto& option : NamedOptions()) {
        out << "  " << option.name << (option.takesValue ? std::string(" ") + Tr("VALUE") : "");
        out << "\n      " << option.label << '\n';
    }
    out << '\n' << Tr("Options:") << '\n';
    for (const auto& option : CommandLineOptions()) {
        out << "  " << option.name;
        if (!option.valueName.empty()) out << ' ' << option.valueName;
        out << "\n      " << Tr(option.help) << '\n';
    }
    out << '\n'
        << Tr("An input is written over only when the output names the same file, and then\n"
              "atomically. Exit status: 0 all done, 1 a document failed, 2 a usage mistake.")
        << '\n';
    return out.str();
}

}  // namespace dorvane::tools
