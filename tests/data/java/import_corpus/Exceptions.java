package corpus;

import java.io.IOException;

public class Exceptions {
  public Exceptions() throws IOException, InterruptedException {
    super();
  }

  void tryIt() {
    try (java.io.StringReader r = new java.io.StringReader("x")) {
      r.read();
    } catch (IOException | RuntimeException e) {
      throw new IllegalStateException(e);
    } finally {
      System.out.println("done");
    }
  }

  void thrower() throws java.io.IOException {
    throw new IOException("no");
  }
}
