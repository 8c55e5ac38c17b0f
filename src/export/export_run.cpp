#include "export/export_run.h"

#include <cstdint>

#include "export/month_walk.h"
#include "failure/handler.h"
#include "platform/platform.h"
#include "series/io_check.h"
#include "series/series_file.h"
#include "settings/ini_file.h"

namespace orv {

std::string CurrentMonthKey;

void ExportSeries() {
  const TMemIniFile settings("A_Orvalek.orv");
  CurrentMonthKey = settings.ReadText(keys::kStartSection, keys::kStartMonth, CurrentMonthKey);
  // Declared after the settings so that, when a failure leaves the run,
  // they are written out and closed before the settings are released.
  SeriesFile seriesA, seriesB;
  CreateSeriesFile(seriesA, "OrvA.dat");
  CheckIO();
  CreateSeriesFile(seriesB, "OrvB.dat");
  CheckIO();
  const TMemIniFile::AskedKeyRef sumKey = settings.AskFor(keys::kSum);
  const TMemIniFile::AskedKeyRef shareKey = settings.AskFor(keys::kShare);
  for (MonthWalk month(CurrentMonthKey); settings.SelectForAsked(month.Section(), month.SectionHint());
       month.Step()) {
    month.Enter();
    const SeriesCounter& counter = month.CounterText();
    // Where a section a few months on is looked for is fetched from memory
    // while this month is written, unless the months follow each other in
    // the file, where the next is found without looking it up.
    const std::string* const ahead = month.SectionAhead();
    if (ahead != nullptr && !settings.SelectedFollowing()) month.HintAhead(settings.Anticipate(*ahead));
    const double sum = settings.ReadSelectedReal(sumKey, MissingValue);
    WriteSeriesLine(seriesA, counter, sum);
    CheckIO();
    const double share = settings.ReadSelectedReal(shareKey, MissingValue);
    WriteSeriesLine(seriesB, counter, share);
    CheckIO();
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
  // The floating-point environment stays as the system set it, rounding
  // to nearest: the exact steps of both number conversions are done in
  // software and report their own overflow, and the short reading of a
  // value's few digits divides doubles only where that rounding gives the
  // steps' result.
  if (!platform::ReadUserLocale()) RaiseOutOfMemory();
}

void ShutDown() {
  std::string().swap(CurrentMonthKey);
  ShutDownFailureHandling();
}

}  // namespace orv
