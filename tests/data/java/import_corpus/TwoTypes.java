package corpus;

public class TwoTypes {
  int f() {
    return 42;
  }
}

class TwoTypesHelper extends java.util.ArrayList<String> {
  // A helper beside the public class.
  int g() {
    return size();
  }
}

interface TwoTypesMarker {
  void mark();
}
