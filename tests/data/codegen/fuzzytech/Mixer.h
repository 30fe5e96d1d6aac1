/* Stand-in for the header a fuzzy design tool generates for the project Mixer: the initialising
   function and the controller function with the inputs by value and the outputs by address.
   The "controller" is a fixed linear map, enough to see values pass through. */
static int mixerInitialised = 0;
static void initmixer(void) { mixerInitialised = 1; }
static void mixer(double level, double flow, double *valve)
{
  *valve = mixerInitialised ? 2 * level - flow / 4 : -1;
}
