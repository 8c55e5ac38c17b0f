/*
 * Writes the settings files the benchmarks load and walks one the way a run does. The writers stop
 * at the first whole piece that reaches the wanted size, so a file may end slightly above it.
 */
#include "settings_workload.h"

#include <cstdio>

#include "export/month_key.h"
#include "settings/ini_file.h"

namespace orv::bench {

size_t WriteLargeSettings(const std::string& path, size_t size) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  std::fputs("; Benchmark\r\n[Startdaten]\r\nBuchungsmonat=100001\r\n", f);
  size_t written = 0, months = 0;
  // 108000 is the number of months from 100001 to 999912, 9000 years of 12. For 50,000,000 bytes
  // this gives 462 + 1 = 463 bytes a month, so the size is reached before the six-digit keys run
  // out.
  const size_t perMonth = size / 108000 + 1;
  std::string key = "100001";
  while (written < size && months < 108000) {
    char line[128];
    written +=
        static_cast<size_t>(std::fprintf(f, "\r\n[Monat%s]\r\nSumme=%zu,%02zu\r\nSozialanteil=%zu,5\r\n",
                                         key.c_str(), months * 7 % 100000, months % 100, months % 977));
    // Fills up to the running total, not a fixed amount, so one month's overshoot is taken off the
    // next.
    for (size_t n = 0; written < (months + 1) * perMonth; ++n) {
      const int length = std::snprintf(line, sizeof line, "Buchung%02zu = %zu,%02zu ; Beleg %zu\r\n", n,
                                       (months * 31 + n) % 10000, n, months * 100 + n);
      std::fwrite(line, 1, static_cast<size_t>(length), f);
      written += static_cast<size_t>(length);
    }
    key = NextMonthKey(key);
    ++months;
  }
  std::fclose(f);
  return months;
}

size_t WriteManySections(const std::string& path, size_t size) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  size_t written = 0, sections = 0;
  while (written < size) {
    // A section takes 23 bytes while its number has at most seven digits, so 50,000,000 bytes need
    // 2,173,914 sections.
    written += static_cast<size_t>(std::fprintf(f, "[M%07zu]\r\nSumme=1,5\r\n", sections++));
  }
  std::fclose(f);
  return sections;
}

void WriteRepeated(const std::string& path, const std::string& text, size_t size) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  // The text must not be empty, or written would never grow.
  for (size_t written = 0; written < size; written += text.size())
    std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
}

size_t LoadAndLookUp(const std::string& path) {
  const TMemIniFile ini(path);
  std::string key = ini.ReadText("Startdaten", "Buchungsmonat", "");
  size_t months = 0;
  double total = 0;
  // The walk ends at the first month without a section; later months after a gap are not counted.
  while (ini.HasSection("Monat" + key)) {
    total += ini.ReadReal("Monat" + key, "Summe", -1);
    total += ini.ReadReal("Monat" + key, "Sozialanteil", -1);
    key = NextMonthKey(key);
    ++months;
  }
  // Tying the result to total keeps the values read in use. A sum of exactly 0 also gives 0
  // months.
  return total != 0 ? months : 0;
}

}  // namespace orv::bench
