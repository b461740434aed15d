package corpus;

class ClassLineComment   // package-private
{
  int size;

  int size() {
    return size;
  }
}
