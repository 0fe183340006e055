#pragma once

namespace vandrel {

// Standard input and output carry bytes as they are: on Windows they start in text mode,
// which turns CR LF into LF and ends input at Ctrl-Z. Nothing to do elsewhere.
void useBinaryStandardStreams();

}  // namespace vandrel
