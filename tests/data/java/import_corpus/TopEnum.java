package corpus;

public enum TopEnum {
  RED, GREEN {
    @Override
    int code() {
      return 2;
    }
  }, BLUE;

  int code() {
    return 1;
  }
}
