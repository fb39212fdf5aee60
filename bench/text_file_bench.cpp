// The text data file: writing the large database's values and reading them back.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_inputs.h"
#include "format/text_data_file.h"

namespace quillmate {
namespace {

constexpr int kRecords = 32767;

// Goes through the same writer and escaping as BM_WriteLargeTextFile, so the reading benchmark
// parses just what the writing one produces.
std::string LargeFileText() {
  TextDataWriter writer{CodePage()};
  for (int i = 1; i <= kRecords; ++i) {
    for (int j = 1; j <= bench::kLargeFieldCount; ++j) {
      writer.WriteText(EscapeValue(bench::LargeFieldText(i, j)));
    }
    writer.EndLine();
  }
  return writer.AnsiBytes();
}

void BM_WriteLargeTextFile(benchmark::State& state) {
  // All 32767 x 12 = 393204 texts are made beforehand, record by record, so the loop times
  // escaping and writing but not the making of values. The index k relies on that order.
  std::vector<std::string> values;
  for (int i = 1; i <= kRecords; ++i) {
    for (int j = 1; j <= bench::kLargeFieldCount; ++j)
      values.push_back(bench::LargeFieldText(i, j));
  }
  std::size_t bytes = 0;
  for (auto _ : state) {
    // A new writer for each pass, so that text from earlier passes does not pile up.
    TextDataWriter writer{CodePage()};
    std::size_t k = 0;
    for (int i = 1; i <= kRecords; ++i) {
      for (int j = 1; j <= bench::kLargeFieldCount; ++j) writer.WriteText(EscapeValue(values[k++]));
      writer.EndLine();
    }
    const std::string ansi = writer.AnsiBytes();
    // Every pass writes the same values, so the last size stands for all of them in the byte rate.
    bytes = ansi.size();
    benchmark::DoNotOptimize(ansi.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_WriteLargeTextFile)->Unit(benchmark::kMillisecond);

void BM_ReadLargeTextFile(benchmark::State& state) {
  const std::string text = LargeFileText();
  for (auto _ : state) {
    TextDataReader reader(text);
    std::size_t values = 0;
    // Values are read in one run without regard to line ends; the count only gives the loop a
    // result to keep.
    while (!reader.AtEnd()) {
      benchmark::DoNotOptimize(UnescapeValue(reader.ReadValue()));
      ++values;
    }
    benchmark::DoNotOptimize(values);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadLargeTextFile)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quillmate
