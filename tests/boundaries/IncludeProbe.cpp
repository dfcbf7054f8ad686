// Compiled by the include-boundary checks with PROBE_HEADER naming one header: whether this file
// compiles says whether the consuming target can see that header.
#include PROBE_HEADER
