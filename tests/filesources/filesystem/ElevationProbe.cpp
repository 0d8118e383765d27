// Another executable than the program's, for the tests that the elevation pipes refuse it.
//   elevation_probe.exe <pipe name> <register|request>
#include "ElevationProbe.h"

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3)
        return elevationtest::kProbeNoPipe;
    return elevationtest::RunProbe(argv[1], argv[2]);
}
