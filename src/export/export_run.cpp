#include "export/export_run.h"

#include <cstdint>

#include "export/month_key.h"
#include "export/walk_guard.h"
#include "failure/handler.h"
#include "platform/platform.h"
#include "series/io_check.h"
#include "series/series_file.h"
#include "settings/ini_file.h"

namespace orv {

std::string CurrentMonthKey;

void ExportSeries() {
  const TMemIniFile settings("A_Orvalek.orv");
  CurrentMonthKey = settings.ReadText("Startdaten", "Buchungsmonat", CurrentMonthKey);
  // Declared after the settings so that, when a failure leaves the run,
  // they are written out and closed before the settings are released.
  SeriesFile seriesA, seriesB;
  CreateSeriesFile(seriesA, "OrvA.dat");
  CheckIO();
  CreateSeriesFile(seriesB, "OrvB.dat");
  CheckIO();
  WalkGuard walk;
  // The names of the sections of this month and of the three after it, in
  // turn in four buffers: a month takes no memory of its own, and the name
  // of a month whose key follows without fail is written a few months
  // before it is looked up, as a lookup that read bytes just stored would
  // wait for the store.
  std::string names[4];
  names[0].assign("Monat").append(CurrentMonthKey);
  size_t known = 1;  // names from this month's on that are known
  for (size_t month = 0;; ++month) {
    const std::string& section = names[month % 4];
    if (!settings.HasSection(section)) break;
    for (; known < 4; ++known) {
      const std::string& last = names[(month + known - 1) % 4];
      std::string& next = names[(month + known) % 4];
      if (last.size() != 11) break;
      next.assign(last);
      if (!StepRegularMonthKeyInto(last.data() + 5, next.data() + 5)) break;
    }
    // Where the section three months on is looked for, and the next steps
    // towards the two before it, are fetched from memory while this month
    // is written.
    if (known > 3) settings.Anticipate(names[(month + 3) % 4]);
    const int32_t counter = walk.Enter(CurrentMonthKey);
    const double sum = settings.ReadReal(section, "Summe", MissingValue);
    WriteSeriesLine(seriesA, counter, sum);
    CheckIO();
    const double share = settings.ReadReal(section, "Sozialanteil", MissingValue);
    WriteSeriesLine(seriesB, counter, share);
    CheckIO();
    // A regular key steps as the names did; any other takes its name anew.
    if (!StepRegularMonthKey(CurrentMonthKey.data(), CurrentMonthKey.size())) {
      StepMonthKey(CurrentMonthKey);
      names[(month + 1) % 4].assign("Monat").append(CurrentMonthKey);
      known = 2;
    }
    --known;
  }
  CloseSeriesFile(seriesA);
  CheckIO();
  CloseSeriesFile(seriesB);
  CheckIO();
}

void StartUp() {
  platform::PrepareStandardStreams();
  platform::PrepareModuleInfo();
  PrepareFailureHandling();
  // The floating-point environment stays as the system set it: the
  // arithmetic of both number conversions is done in software and reports
  // its own overflow.
  if (!platform::ReadUserLocale()) RaiseOutOfMemory();
}

void ShutDown() {
  std::string().swap(CurrentMonthKey);
  ShutDownFailureHandling();
}

}  // namespace orv
