package corpus;

public class Throwing extends Exception {
  private static final long serialVersionUID = 2L;

  public Throwing(String message) {
    super(message);
  }

  public Throwing(String message, Throwable cause) {
    super(message, cause);
  }
}
