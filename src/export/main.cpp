#include "export/export_run.h"
#include "failure/handler.h"

// Arguments are ignored; the program asks nothing and prints nothing.
int main() {
  return orv::CatchUnhandledFailure(
      [] {
        orv::StartUp();
        orv::ExportSeries();
      },
      orv::ShutDown);
}
