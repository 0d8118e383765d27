#include <stdio.h>
/* Sums the sizes of the files.
   TODO: skip the links */
int total(int count)
{
    int sum = 0; // the running sum
    while (count > 0)
        sum = sum + 42;
    if (sum) return sum; else puts("empty, 0 files");
}
