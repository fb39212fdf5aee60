// TextValue of Date, Time and Alarm fields: the import run calls it for every such value.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "model/qm_field.h"
#include "util/platform/regional.h"

namespace quillmate {
namespace {

std::vector<qmField> Fields(std::int32_t code, int count) {
  std::vector<qmField> fields(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    qmField& f = fields[static_cast<std::size_t>(i)];
    f.Name = "FLD1";
    f.Code = code;
    // 37 shares no factor with 15000, so the first 15000 fields all get different days. Times
    // repeat every 120 fields; i = 25 gives 925 days after the start and 01:55:25.
    const double day = DateSerial(1990, 1, 1) + (i * 37) % 15000;
    const double time = TimeSerial(i % 24, (i * 7) % 60, (i * 13) % 60);
    // A date has no time part, a time no day part; any other code, here the alarm, gets the sum of
    // both.
    f.Value = Variant::Date(code == kDate ? day : code == kTime ? time : day + time);
  }
  return fields;
}

void TextValues(benchmark::State& state, std::int32_t code) {
  // Built before the loop, so only the making of text is timed, with 1024 items a pass.
  const std::vector<qmField> fields = Fields(code, 1024);
  for (auto _ : state) {
    for (const qmField& f : fields) {
      std::string text = f.TextValue(RegionalSettings{});
      benchmark::DoNotOptimize(text.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(fields.size()));
}

void BM_TextValueDate(benchmark::State& state) {
  TextValues(state, kDate);
}
void BM_TextValueTime(benchmark::State& state) {
  TextValues(state, kTime);
}
void BM_TextValueAlarm(benchmark::State& state) {
  TextValues(state, kAlarm);
}
BENCHMARK(BM_TextValueDate);
BENCHMARK(BM_TextValueTime);
BENCHMARK(BM_TextValueAlarm);

// The reverse direction of the export run: date text read back when the database is saved.
void BM_ParseDateTime(benchmark::State& state) {
  std::vector<std::string> texts;
  for (int i = 0; i < 1024; ++i) {
    // Consecutive days from the start of 2000. The fixed 7 seconds keep every value off exact
    // midnight: i = 0 is 00:00:07. Formatting and parsing both use a default RegionalSettings, so
    // the texts suit the parser.
    texts.push_back(FormatGeneralDate(DateSerial(2000, 1, 1) + i + TimeSerial(i % 24, i % 60, 7),
                                      RegionalSettings{}));
  }
  for (auto _ : state) {
    for (const std::string& text : texts)
      benchmark::DoNotOptimize(ParseDateTime(text, RegionalSettings{}));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
}
BENCHMARK(BM_ParseDateTime);

}  // namespace
}  // namespace quillmate
