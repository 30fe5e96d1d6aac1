/* A minimal plug-in for the loader tests: two exports bound by name. */
int TestLibAnswer(void) { return 42; }

static int counter;
int TestLibCount(void) { return ++counter; }
