#include "export/export_run.h"

#include <cstdint>
#include <cstring>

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
  // Two buffers for the section names: a month takes no memory of its own.
  std::string section, ahead;
  section.assign("Monat").append(CurrentMonthKey);
  bool aheadKnown = false;
  for (;;) {
    if (!settings.HasSection(section)) break;
    // Where the section two months on is looked for, and then the header of
    // the next one, are fetched from memory while this month is written,
    // when their keys follow without fail. Once known, the name two months
    // on steps along with the walk.
    if (!aheadKnown) {
      ahead.assign(section);
      aheadKnown = StepRegularMonthKey(ahead.data() + 5, ahead.size() - 5);
    }
    aheadKnown = aheadKnown && StepRegularMonthKey(ahead.data() + 5, ahead.size() - 5);
    if (aheadKnown) settings.Anticipate(ahead);
    const int32_t counter = walk.Enter(CurrentMonthKey);
    const double sum = settings.ReadReal(section, "Summe", MissingValue);
    WriteSeriesLine(seriesA, counter, sum);
    CheckIO();
    const double share = settings.ReadReal(section, "Sozialanteil", MissingValue);
    WriteSeriesLine(seriesB, counter, share);
    CheckIO();
    // A regular key steps in place, and the section name with it.
    if (StepRegularMonthKey(CurrentMonthKey.data(), CurrentMonthKey.size())) {
      std::memcpy(section.data() + 5, CurrentMonthKey.data(), 6);
    } else {
      StepMonthKey(CurrentMonthKey);
      section.assign("Monat").append(CurrentMonthKey);
    }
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
