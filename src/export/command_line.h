#pragma once

namespace orv {

// What a call of orvexport asks for. Every call exports, as it always has,
// except one that names a word every command-line user tries first: that
// one is answered on standard output and touches no file.
enum class ExportRequest { Export, Usage, Version };

// The first of the arguments that asks for the usage text or the version
// decides; any other argument is ignored.
ExportRequest RequestOf(int argc, const char* const* argv);

// Writes the usage text or the version to standard output, with the
// system's line ends, in the console's character set. A write that fails
// raises EInOutError; a reader that has gone away is no failure.
void AnswerRequest(ExportRequest request);

}  // namespace orv
