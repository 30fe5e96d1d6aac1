// The program that owns the test programs' precompiled headers: it compiles them once, with the
// test programs' options, and does nothing when run.
int main() { return 0; }
