/* Drives a generated controller with one external input and two external outputs (written
   without a frame) and prints every sample with 21 significant digits, enough to tell apart
   any two long doubles: "k y1 y2" per line. Build with -DCONTROLLER_C="\"<file>.c\"" and the
   prefix in -DPREFIX(name)=ctrl##name.
   Arguments: input value, number of steps. */
#include <stdio.h>
#include <stdlib.h>
#include CONTROLLER_C

int main(int argc, char **argv)
{
  SVartyp u, y1 = 0, y2 = 0;
  int k, steps;
  if (argc != 3) return 2;
  u = (SVartyp)strtold(argv[1], NULL);
  steps = atoi(argv[2]);
  PREFIX(initcontrol)(u, &y1, &y2);
  printf("0 %.21Lg %.21Lg\n", (long double)y1, (long double)y2);
  for (k = 1; k <= steps; ++k)
  {
    PREFIX(control)(u, &y1, &y2);
    printf("%d %.21Lg %.21Lg\n", k, (long double)y1, (long double)y2);
  }
  PREFIX(freecontrol)();
  return 0;
}
