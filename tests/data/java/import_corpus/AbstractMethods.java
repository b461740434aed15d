package corpus;

public abstract class AbstractMethods {
  protected abstract int area();

  public abstract String name(int a, String b) throws Exception;

  public final int twice() {
    return area() * 2;
  }
}
