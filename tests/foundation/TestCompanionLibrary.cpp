// A library that the test plug-in imports: found only when the loader looks beside the plug-in.
extern "C" __declspec(dllexport) int CompanionValue()
{
    return 42;
}
