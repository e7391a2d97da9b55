/*
 * Runs a batch's documents in forked worker processes and gathers one DocumentRecord per document
 * in the parent. The parent fixes a largest-first order and places an atomic counter in shared
 * anonymous memory. Each worker starts its own Word application and takes the next position from
 * the counter until the order is used up. For each document it writes the captured output to
 * stdout and stderr, then sends its record as one encoded line through its own pipe. The parent
 * polls the pipes, decodes lines as they arrive and reports them to the progress, then waits for
 * every worker.
 */
#include "tools/format/ParallelRun.h"

#include <poll.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <iostream>
#include <numeric>
#include <sstream>
#include <stdexcept>

#include "automation/FailureMessages.h"
#include "automation/Instances.h"
#include "formatting/FormatRunState.h"
#include "platform/Translation.h"
#include "tools/format/BatchRun.h"
#include "tools/format/HeadlessPort.h"

namespace dorvane::tools {
namespace {

constexpr char kField = '\x1f';
// Replaces '\n' inside a message so each record stays on one line; Decode turns it back.
constexpr char kNewLine = '\x1e';  // a line break inside a message

using Count = std::optional<int> DocumentRecord::*;
// The seven optional counts, in line order; Encode and Decode both walk this array. Index, status,
// seven counts and the message make the ten fields of a line.
constexpr Count kCounts[] = {
    &DocumentRecord::tablesVisited,       &DocumentRecord::tablesFormatted,
    &DocumentRecord::tablesSkipped,       &DocumentRecord::rowsDeleted,
    &DocumentRecord::fieldsUnlinked,      &DocumentRecord::sectionBreaksRemoved,
    &DocumentRecord::worksheetsConverted,
};

// Retries after EINTR and carries on after a short write; any other error or a zero-byte write
// stops it silently and drops the rest.
void WriteAll(int fd, const std::string& bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + at, bytes.size() - at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        at += static_cast<std::size_t>(n);
    }
}

// One line: index, status, the counts ("-" for none), the message.
std::string Encode(std::size_t index, const DocumentRecord& r) {
    // For index 3, status 1, four tables visited and no other counts, the line is 3, 1, 4, six
    // dashes, then the message, joined by kField and ended by '\n'.
    std::string line = std::to_string(index) + kField + std::to_string(static_cast<int>(r.status));
    for (Count count : kCounts)
        line += kField + ((r.*count) ? std::to_string(*(r.*count)) : std::string("-"));
    line += kField;
    for (char c : r.message) line += c == '\n' ? kNewLine : c;
    return line + '\n';
}

// Fills the record the line describes; false for a line it cannot read.
bool Decode(const std::string& line, std::vector<DocumentRecord>& records,
            std::vector<bool>& reported) {
    std::vector<std::string> fields(1);
    for (char c : line) {
        // Splitting stops at ten fields, so any separator characters inside the message stay part
        // of it.
        if (c == kField && fields.size() < 10)
            fields.emplace_back();
        else
            fields.back() += c == kNewLine ? '\n' : c;
    }
    if (fields.size() != 10) return false;
    // stoul and stoi throw on a non-numeric field instead of making Decode return false, and
    // Collect does not catch them.
    std::size_t index = std::stoul(fields[0]);
    if (index >= records.size()) return false;
    DocumentRecord& r = records[index];
    r.status = static_cast<DocumentStatus>(std::stoi(fields[1]));
    for (std::size_t k = 0; k < std::size(kCounts); ++k)
        if (fields[2 + k] != "-") r.*kCounts[k] = std::stoi(fields[2 + k]);
    r.message = fields[9];
    // Marks the record as heard from, so RunInWorkers keeps its message.
    reported[index] = true;
    return true;
}

// The documents' indexes, largest file first: a large document taken last
// would keep one worker busy while the others wait with nothing left.
std::vector<std::size_t> LargestFirst(const std::vector<InputDocument>& documents) {
    std::vector<std::uintmax_t> sizes;
    for (const auto& document : documents) {
        std::error_code error;
        // A file whose size cannot be read counts as 0 and goes last; stable_sort keeps equal
        // sizes in input order.
        const std::uintmax_t size = std::filesystem::file_size(document.path, error);
        sizes.push_back(error ? 0 : size);
    }
    std::vector<std::size_t> order(documents.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return sizes[a] > sizes[b]; });
    return order;
}

// A worker: takes documents in `order` by the shared counter until none is
// left.
[[noreturn]] void Work(const FormatArguments& arguments, const std::vector<std::size_t>& order,
                       std::atomic<std::size_t>& next, int recordPipe) {
    // Runs only in a child and never returns: _exit ends it without atexit handlers or static
    // destructors.
    int status = 0;
    try {
        // Each worker has its own Word application and FormatRunState; neither is shared with
        // other workers.
        auto app = CreateWordApplication();
        formatting::FormatRunState state;
        const auto& documents = arguments.documents;
        // next++ is an atomic fetch-and-add on the shared memory, so each position of order goes
        // to exactly one worker.
        for (std::size_t taken = next++; taken < order.size(); taken = next++) {
            const std::size_t index = order[taken];
            std::ostringstream out, err;
            HeadlessPort port(out);
            DocumentRecord record =
                RunDocument(*app, arguments, documents[index], port, state, out, err);
            WriteAll(STDOUT_FILENO, out.str());
            WriteAll(STDERR_FILENO, err.str());
            // The record is sent last, so the parent hears of a document only after its output was
            // written.
            WriteAll(recordPipe, Encode(index, record));
        }
        app->Quit();
    } catch (const std::exception& e) {
        WriteAll(STDERR_FILENO, "dorvane-format: " + FailureInMessageLanguage(e) + '\n');
        status = 1;
    }
    ::close(recordPipe);
    ::_exit(status);
}

// Reads the workers' record lines until every pipe is closed.
void Collect(std::vector<int> pipes, std::vector<DocumentRecord>& records,
             std::vector<bool>& reported, RunProgress& progress) {
    // Holds each pipe's bytes after its last complete line until the rest arrives.
    std::vector<std::string> pending(pipes.size());
    std::size_t open = pipes.size();
    while (open > 0) {
        std::vector<pollfd> fds;
        // The set is rebuilt each round. Closed pipes stay in it as -1, which poll ignores and the
        // loop below skips.
        for (int fd : pipes) fds.push_back({fd, POLLIN, 0});
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error(platform::Tr("cannot wait for the worker processes"));
        }
        for (std::size_t k = 0; k < fds.size(); ++k) {
            if (pipes[k] < 0 || !(fds[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buffer[4096];
            ssize_t n = ::read(pipes[k], buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            // End of file or a read error means the worker's write end is closed, whether it
            // exited or died.
            if (n <= 0) {
                ::close(pipes[k]);
                pipes[k] = -1;
                --open;
                continue;
            }
            pending[k].append(buffer, static_cast<std::size_t>(n));
            for (auto end = pending[k].find('\n'); end != std::string::npos;
                 end = pending[k].find('\n')) {
                std::string line = pending[k].substr(0, end);
                pending[k].erase(0, end + 1);
                // A line Decode rejects is dropped. Progress hears only of decoded records, found
                // again by the index at the start of the line.
                if (Decode(line, records, reported))
                    progress.Done(records[std::stoul(line.substr(0, line.find(kField)))]);
            }
        }
    }
}

}  // namespace

std::vector<DocumentRecord> RunInWorkers(const FormatArguments& arguments, int jobs,
                                         RunProgress& progress) {
    const auto& documents = arguments.documents;
    std::vector<DocumentRecord> records(documents.size());
    std::vector<bool> reported(documents.size(), false);
    // Input and output paths are filled in the parent, so documents never reported still carry
    // them.
    for (std::size_t i = 0; i < documents.size(); ++i) {
        records[i].input = documents[i].path;
        records[i].output = OutputPath(arguments, documents[i]).string();
    }
    // Ordinary memory is copied at fork, so a counter there would give every worker the whole
    // list; MAP_SHARED keeps a single counter.
    void* shared = ::mmap(nullptr, sizeof(std::atomic<std::size_t>), PROT_READ | PROT_WRITE,
                          MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED)
        throw std::runtime_error(platform::Tr("cannot share the work among processes"));
    auto* next = new (shared) std::atomic<std::size_t>(0);
    const std::vector<std::size_t> order = LargestFirst(documents);
    // Flushing before fork writes the text buffered so far ahead of the workers' output and leaves
    // none in the children's copies of the buffers.
    std::cout.flush();
    std::cerr.flush();
    std::vector<int> pipes;
    std::vector<pid_t> workers;
    // A failed pipe or fork stops starting workers; the run continues with those already started
    // and fails only if there are none.
    for (int j = 0; j < jobs; ++j) {
        int fds[2];
        if (::pipe(fds) != 0) break;
        pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            // Earlier write ends were closed in the parent before this fork, so each pipe's write
            // end is held only by its own worker, and end of file comes when that worker ends.
            for (int fd : pipes) ::close(fd);
            Work(arguments, order, *next, fds[1]);
        }
        ::close(fds[1]);
        if (pid < 0) {
            ::close(fds[0]);
            break;
        }
        pipes.push_back(fds[0]);
        workers.push_back(pid);
    }
    if (workers.empty()) throw std::runtime_error(platform::Tr("cannot start a worker process"));
    Collect(pipes, records, reported, progress);
    // Each worker is reaped; its exit status is not read.
    for (pid_t pid : workers) ::waitpid(pid, nullptr, 0);
    ::munmap(shared, sizeof(std::atomic<std::size_t>));
    // A document without a decoded line, one whose worker failed or one that was never taken,
    // keeps its default status and gets this message.
    for (std::size_t i = 0; i < records.size(); ++i)
        if (!reported[i])
            records[i].message = platform::Tr(
                "not written: the process working on this document ended unexpectedly");
    return records;
}

}  // namespace dorvane::tools
