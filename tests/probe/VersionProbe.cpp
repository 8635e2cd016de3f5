// A program that does nothing; the build stamps a version record into it.
int main() { return 0; }
