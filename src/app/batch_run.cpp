/*
 * Converts many databases in one run, several at a time, and reports them in a fixed order. The
 * inputs are expanded to a flat list, and a position in that list identifies a file in the
 * results, the flags and the output. Clashing data files are failed on one thread before any
 * worker starts. The workers then draw positions from a shared counter, and each finished file
 * goes through one locked report step. After the threads are joined, the results are tallied into
 * a closing line and the exit status.
 */
#include "app/batch_run.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

#include "util/ascii_text.h"
#include "util/error.h"

namespace quillmate {
namespace {

namespace fs = std::filesystem;

bool IsDatabaseName(const fs::path& path) {
  return EqualsIgnoringAsciiCase(path.extension().string(), ".PDB");
}

// The line of one file: name, records written, result.
std::string ResultLine(const std::string& file, const ImportJobResult& result) {
  // Tabs separate the three columns, as in "a.pdb", "8 records", "partial: 2 of 10 records left
  // out".
  std::string line = file + "\t";
  if (result.exit_status == 1) return line + "-\tfailed: " + result.error;
  line += std::to_string(result.outcome.records_written) + " records\t";
  if (result.exit_status == 0) return line + "ok";
  const std::vector<std::int32_t> skipped = result.outcome.SkippedRecords();
  // Damage that did not cost the whole record is counted apart from the skipped records.
  const std::size_t emptied = static_cast<std::size_t>(
      std::count_if(result.outcome.damage.begin(), result.outcome.damage.end(),
                    [](const ReadDamage& d) { return !d.record_skipped; }));
  line += "partial: " + std::to_string(skipped.size()) + " of " +
          std::to_string(result.outcome.records_in_file) + " records left out";
  if (emptied > 0) line += ", " + std::to_string(emptied) + " pictures left empty";
  const std::size_t not_carried = result.outcome.not_carried.size();
  if (not_carried > 0) {
    line += ", " + std::to_string(not_carried) +
            (not_carried == 1 ? " value not carried across: " : " values not carried across: ") +
            result.outcome.not_carried.front();
  }
  return line;
}

// Worse statuses rank higher: whole, partial, failed.
int Rank(int status) {
  // The numbers cannot be compared directly: partial is 3 and failed is 1, yet failed is worse.
  return status == 0 ? 0 : status == 3 ? 1 : 2;
}

}  // namespace

std::vector<std::string> BatchFiles(const std::vector<std::string>& inputs) {
  std::vector<std::string> files;
  for (const std::string& input : inputs) {
    std::error_code error;
    // A path that does not exist is no directory either, so it stays in the list and gets its own
    // result line.
    if (!fs::is_directory(input, error)) {
      files.push_back(input);
      continue;
    }
    std::vector<std::string> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(input, error)) {
      std::error_code ignored;
      if (entry.is_regular_file(ignored) && IsDatabaseName(entry.path())) {
        found.push_back(entry.path().string());
      }
    }
    if (error) {
      files.push_back(input);  // fails as unreadable, with the others going on
      continue;
    }
    // Directory iteration has no specified order; sorting makes the output repeatable. Only the
    // files within one folder are sorted, and the inputs keep the order given.
    std::sort(found.begin(), found.end());
    files.insert(files.end(), found.begin(), found.end());
  }
  return files;
}

int RunBatch(const BatchOptions& options, const Settings& settings, std::ostream& out,
             std::ostream& err) {
  const std::vector<std::string> files = BatchFiles(options.inputs);
  if (files.empty()) {
    err << "duvoduvo: --batch found no database to convert\n";
    return 2;
  }

  // Two files that would write one data file (two databases of one name, a database and
  // the definition naming its data file): the second fails instead of overwriting the
  // first's.
  std::vector<ImportJobResult> results(files.size());
  // The flags are packed bits, so even different positions may share a byte: once the workers run,
  // each access needs the lock.
  std::vector<bool> done(files.size(), false);
  std::map<std::string, std::size_t> writers;
  for (std::size_t k = 0; k < files.size(); ++k) {
    const ImportJob job{
        .input = files[k], .output_folder = options.output_folder, .format = options.format};
    std::string data_file;
    try {
      data_file = ImportJobDataFile(job, settings);
    } catch (const QmError&) {
      continue;  // the definition cannot be read: its own run fails and says why
    }
    if (data_file.empty()) continue;
    // The key is absolute and normalised, so "out/./a.csv" and "out/a.csv" count as one file. An
    // insertion that fails leaves the earlier position in place, which the message names.
    const auto [first, added] =
        writers.emplace(fs::absolute(data_file).lexically_normal().string(), k);
    if (!added) {
      results[k].error = "Error: its data file " + data_file + " is written for " +
                         files[first->second] + " already";
      done[k] = true;
    }
  }

  // The processor count may be reported as 0, hence the minimum of one.
  std::size_t jobs = options.jobs > 0 ? static_cast<std::size_t>(options.jobs)
                                      : std::max(1u, std::thread::hardware_concurrency());
  jobs = std::min(jobs, files.size());

  std::mutex report_mutex;  // guards the results, the output and the progress line
  std::size_t next_to_print = 0;
  std::size_t finished = 0;
  std::atomic<std::size_t> next_to_run{0};
  const auto report = [&](std::size_t k) {
    std::lock_guard lock(report_mutex);
    done[k] = true;
    ++finished;
    // Lines wait for their predecessors: if files finish in the order 2, 0, 1, the first prints
    // nothing, the second prints 0, and the third prints 1 and 2.
    while (next_to_print < files.size() && done[next_to_print]) {
      if (options.show_progress) err << "\r\033[K";
      out << ResultLine(files[next_to_print], results[next_to_print]) << "\n" << std::flush;
      ++next_to_print;
    }
    if (options.show_progress && finished < files.size()) {
      err << "\r\033[K[" << finished << "/" << files.size() << "] " << files[k] << std::flush;
    }
  };
  // The files failed above are printed in their turn.
  for (std::size_t k = 0; k < files.size(); ++k) {
    if (done[k]) {
      done[k] = false;
      report(k);
    }
  }
  const auto work = [&] {
    for (;;) {
      // The atomic increment gives each position to one worker only.
      const std::size_t k = next_to_run++;
      if (k >= files.size()) return;
      {
        std::lock_guard lock(report_mutex);
        if (done[k]) continue;
      }
      const ImportJob job{.input = files[k],
                          .output_folder = options.output_folder,
                          .salvage = options.salvage,
                          .strict = options.strict,
                          .save_definition = options.save_definition,
                          .format = options.format,
                          .write = options.write};
      // Runs without the lock, so that conversions can overlap.
      ImportJobResult result = RunImportJob(job, settings);
      {
        std::lock_guard lock(report_mutex);
        results[k] = std::move(result);
      }
      // The lock must be released by now, since the report takes the same non-recursive mutex.
      report(k);
    }
  };
  std::vector<std::thread> threads;
  // Starts at 1 because the calling thread works too.
  for (std::size_t t = 1; t < jobs; ++t) threads.emplace_back(work);
  work();
  for (std::thread& thread : threads) thread.join();
  if (options.show_progress) err << "\r\033[K" << std::flush;

  std::size_t whole = 0, partial = 0, failed = 0;
  int worst = 0;
  for (const ImportJobResult& result : results) {
    // An error text counts as failed whatever the status says, which covers the files failed
    // before the run.
    const int status = result.error.empty() ? result.exit_status : 1;
    (status == 0 ? whole : status == 3 ? partial : failed)++;
    if (Rank(status) > Rank(worst)) worst = status;
  }
  out << files.size() << " files: " << whole << " converted, " << partial << " partial, " << failed
      << " failed\n";
  return worst;
}

}  // namespace quillmate
