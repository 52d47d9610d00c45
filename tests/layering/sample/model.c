/* Defines one function that takes no arguments and returns zero. */
int model(void) { return 0; }
