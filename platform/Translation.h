#pragma once

// The language of the batch tools' messages, through gettext: English as
// written in the sources, or the translation in po/<language>.po that the
// user's locale asks for (LC_ALL, LC_MESSAGES, LANG, and LANGUAGE's list).
// The catalogues are compiled at build time into locale/ beside the
// programs, and installed under share/locale of the prefix.
//
// Texts are marked in the sources with Tr (translated where they are used),
// TrPlural (one text for a count) or TrNoop (kept in a table and
// translated when shown). A text with
// arguments names them {1}, {2}..., so that a translation may reorder them.

#include <initializer_list>
#include <string>
#include <string_view>

namespace dorvane::platform {

// Chooses the messages' language from the environment and finds the
// catalogues relative to the running program. Call once at the start of
// main. A Chinese locale the system has not generated still gives Chinese
// messages: what the user asks for is read from the environment, and the
// program's output is always UTF-8.
void InitialiseTranslation();

// The text in the user's language; the English text when no catalogue
// translates it.
const char* Tr(const char* english);

// The translated text with {1}, {2}... replaced by the arguments in order.
std::string Tr(const char* english, std::initializer_list<std::string_view> arguments);

// The translated text for a count of `n` (singular or plural in English,
// as the language's catalogue says for others), with its arguments.
std::string TrPlural(const char* singular, const char* plural, unsigned long n,
                     std::initializer_list<std::string_view> arguments);

// Marks a text for translation where it is stored; Tr translates it later.
constexpr const char* TrNoop(const char* english) { return english; }

// Whether the messages are Chinese (a Chinese catalogue is in use): the
// tools then print the Chinese texts the embedded office gives a user
// rather than its English technical detail.
bool ChineseMessages();

// {1}, {2}... of `pattern` replaced by the arguments; "{{" stands for "{".
std::string Substitute(std::string_view pattern, std::initializer_list<std::string_view> arguments);

}  // namespace dorvane::platform
