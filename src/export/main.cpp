#include "export/command_line.h"
#include "export/export_run.h"
#include "failure/handler.h"

namespace {

// Read before anything else runs: comparing the arguments takes no memory.
orv::ExportRequest g_request = orv::ExportRequest::Export;

}  // namespace

// The program asks nothing, and a run prints nothing; only --help and
// --version are answered, in place of the run.
int main(int argc, char** argv) {
  g_request = orv::RequestOf(argc, argv);
  return orv::CatchUnhandledFailure(
      [] {
        orv::StartUp();
        if (g_request == orv::ExportRequest::Export)
          orv::ExportSeries();
        else
          orv::AnswerRequest(g_request);
      },
      orv::ShutDown);
}
