package corpus;

public class FieldsThenEnum {
  static final int LIMIT = 3;
  Mode mode = Mode.SLOW;

  enum Mode {
    SLOW, FAST;

    Mode next() {
      return this == SLOW ? FAST : SLOW;
    }
  }
}
