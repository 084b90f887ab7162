// Entry point: turns the host command line into a machine configuration and runs a session.
int main() { return 0; }
