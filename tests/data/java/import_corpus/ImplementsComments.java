package corpus;

/** Interfaces listed over several lines, each group closed by a line comment. */
public class ImplementsComments implements Cloneable, // markers
    java.io.Serializable, Runnable, // work
    java.util.RandomAccess /* last */ {
  private int runs;

  public void run() {
    runs++;
  }
}
