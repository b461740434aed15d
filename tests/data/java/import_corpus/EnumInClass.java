package corpus;

public class EnumInClass {
  enum Level {
    LOW(1), HIGH(2);

    final int v;

    Level(int v) {
      this.v = v;
    }
  }

  Level level = Level.LOW;

  int value() {
    return level.v;
  }
}
