package corpus;

public record TopRecord(int x, int y) {
  public TopRecord {
    if (x < 0) throw new IllegalArgumentException();
  }

  int sum() {
    return x + y;
  }
}
