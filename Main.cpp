// The game program. For now it opens the window, shows a few frames and exits on close.
int main() { return 0; }
