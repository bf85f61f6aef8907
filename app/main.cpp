#include "app/CommandLine.h"

int main(int argc, char** argv) {
    app::ParseResult parsed = app::ParseCommandLine(argc, argv);
    if (parsed.exitCode >= 0) return parsed.exitCode;
    return 0;
}
