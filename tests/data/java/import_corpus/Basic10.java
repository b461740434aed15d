package corpus;

/** A plain class as Java 1.0 wrote it. */
public class Basic10 {
  private int count;
  protected String name = "basic";
  public static final int LIMIT = 10;

  /** Makes one. */
  public Basic10(int count) {
    this.count = count;
  }

  // Adds one.
  public int next() {
    count = count + 1;
    return count;
  }

  public String getName() {
    return name;
  }
}
