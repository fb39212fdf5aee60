// The executable's entry point.
int main() {
  return 0;
}
