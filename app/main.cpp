// The front end is wired in once the backend and the window manager are in.
int main() {
    return 0;
}
